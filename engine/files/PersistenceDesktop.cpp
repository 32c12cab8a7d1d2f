#include "engine/files/Persistence.h"

namespace engine {

void persistDataFolder() {}

} // namespace engine
