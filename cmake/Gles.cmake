# The phone build draws through OpenGL ES 3.0; a desktop build asks for it with `flipside --gles`.
option(FLIPSIDE_GLES "Open OpenGL ES 3.0 windows by default, as the phone build does" OFF)
if(FLIPSIDE_GLES)
  target_compile_definitions(engine PUBLIC FLIPSIDE_GLES)
endif()
