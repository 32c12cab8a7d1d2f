#pragma once
// What an object is still to be made of. A hidden template copy placed by a scene file is built when
// it is first shown or looked into, so a scene pays nothing (load time, memory) for the copies it
// never shows: a game scene holds every mission's level and shows one.
namespace engine {

class GameObject;

class DeferredContents {
  public:
    virtual ~DeferredContents() = default;
    // Gives `shell` its components and children, as a build at load time would have; on bad data it
    // writes the error line and leaves the shell empty.
    virtual void build(GameObject& shell) = 0;
};

} // namespace engine
