/*
 * Gives the top-left corner that centres the field on the canvas.
 */
#include "night_field.h"

#include "display/display_setup.h"
#include "night_rules.h"

int FieldLeft() { return VirtualWidth / 2 - kFieldWidth / 2; }
int FieldTop() { return VirtualHeight / 2 - kFieldHeight / 2; }
