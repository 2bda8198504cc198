// The runtime helpers SDL2 (built from source) calls from its JavaScript:
// pulled into the program by the one C function that names them.
mergeInto(LibraryManager.library, {
  swishline_keep_sdl_runtime__deps: ['$autoResumeAudioContext', '$dynCall'],
  swishline_keep_sdl_runtime: function () {},
});
