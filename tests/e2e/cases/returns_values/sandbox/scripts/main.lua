return 1, "two", {}
