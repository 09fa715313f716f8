-- flagged: a status other than 0 and 1
os.exit(3)
