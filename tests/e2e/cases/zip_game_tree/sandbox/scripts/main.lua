print("from the zip")
