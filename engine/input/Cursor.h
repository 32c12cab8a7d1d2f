#pragma once
// Whether the mouse pointer is captured for looking around (in play) or free for the interface.
// While captured, mouse motion turns the view and the left button fires; Escape frees it.
namespace engine {

class Cursor {
  public:
    static bool captured();
    static void setCaptured(bool captured);
};

} // namespace engine
