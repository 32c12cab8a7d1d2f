#pragma once
// Shader programs. Sources are written once in the common subset of GLSL 3.30 core and GLSL ES 3.00;
// the version line is added for the device the game runs on.
#include <string>

namespace engine::gl {

// Compiles and links a program; 0 (with the compiler's message in the log) on failure.
unsigned buildProgram(const char* name, const std::string& vertexBody, const std::string& fragmentBody);

} // namespace engine::gl
