print("lunette: the sandbox game is on its way")
