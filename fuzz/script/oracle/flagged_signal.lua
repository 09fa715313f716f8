-- flagged: the program killed by a signal
os.execute("kill -KILL $PPID")
