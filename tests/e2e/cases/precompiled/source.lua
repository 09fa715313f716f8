local t = {...}
print("precompiled", #t)
return 3
