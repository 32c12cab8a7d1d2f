/*
 * Registers the component; its enable and disable handlers are inline in the header.
 */
#include "game/frontend/HideWhileShown.h"

GSA_COMPONENT(HideWhileShown);
