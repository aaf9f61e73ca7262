# The audio engine stand-in: the engine and its voices, the effect base class,
# the mixer of every engine into the desktop output (mix/), the decoder of
# compressed waves over libavcodec (codec/) and the reverb effect (reverb/).
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBAVCODEC REQUIRED IMPORTED_TARGET libavcodec libavutil)
qvr1_area_sources(sdk
  xa2_effect_base.cc
  xa2_engine.cc
  xa2_output.cc
  xa2_source_format.cc
  xa2_source_voice.cc
  xa2_voice_access.cc
  xa2_voices.cc
  codec/wave_decoder.cc
  mix/channel_fold.cc
  mix/effect_chain.cc
  mix/engine_state.cc
  mix/output_pump.cc
  mix/send_filter.cc
  mix/source_playback.cc
  mix/source_queue.cc
  mix/voice.cc
  reverb/i3dl2_conversion.cc
  reverb/reverb_dsp.cc
  reverb/reverb_effect.cc)
target_link_libraries(sdk PRIVATE PkgConfig::LIBAVCODEC)
qvr1_fuzzed_sources(codec/wave_decoder.cc)
