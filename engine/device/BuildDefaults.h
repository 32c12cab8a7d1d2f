#pragma once
// What the device services report unless the command line says otherwise. The values are set once,
// in the top-level CMakeLists.txt (GSA_APP_IDENTIFIER, GSA_PLATFORM), and reach only the engine.
#if !defined(GSA_APP_IDENTIFIER) || !defined(GSA_PLATFORM)
#error "GSA_APP_IDENTIFIER and GSA_PLATFORM come from the build (CMakeLists.txt)"
#endif

namespace engine {

inline constexpr const char* kDefaultAppIdentifier = GSA_APP_IDENTIFIER;
inline constexpr const char* kDefaultPlatform = GSA_PLATFORM;

} // namespace engine
