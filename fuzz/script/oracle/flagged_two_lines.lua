-- flagged: status 1 with a second line on standard error
io.stderr:write("something else\n")
error("the end", 0)
