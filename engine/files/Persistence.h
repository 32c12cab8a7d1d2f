#pragma once
// Makes the latest writes to the data folder last. On the desktop they are on disk already and this
// does nothing; in the browser the folder is kept in memory and copied to the browser's persistent
// storage (IndexedDB), which starts now and catches up with writes made while a copy runs.
namespace engine {

void persistDataFolder();

} // namespace engine
