/*
 * Registers the four touch controls as components, three under names with a Touch prefix their
 * classes lack.
 */
#include "packages/touch/FireButton.h"
#include "packages/touch/Joystick.h"
#include "packages/touch/LookArea.h"
#include "packages/touch/TouchButton.h"

GSA_COMPONENT_NAMED(touch::Joystick, "TouchJoystick");
GSA_COMPONENT_NAMED(touch::FireButton, "TouchFireButton");
GSA_COMPONENT_NAMED(touch::TouchButton, "TouchButton");
GSA_COMPONENT_NAMED(touch::LookArea, "TouchLookArea");
