# The audio engine stand-in: the engine and its mastering voice, the effect
# base class, the processing thread and the audio output it feeds.
qvr1_area_sources(sdk
  xa2_effect_base.cc
  xa2_engine.cc
  xa2_output.cc
  xa2_processor.cc)
