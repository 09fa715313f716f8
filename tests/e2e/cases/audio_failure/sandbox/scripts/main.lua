print("creating")
EngineFactory.new():set_title("no audio"):create()
