-- ok: an uncaught error gives one "lua: error: " line and status 1
error({})
