-- flagged: status 1 with nothing on standard error
os.exit(1)
