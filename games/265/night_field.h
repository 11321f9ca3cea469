// Where the night's field sits on the canvas: centred, whatever the canvas.
// Everything drawn on the field (the night, the lessons, the end screen, the
// events' sparks) is placed from its top-left corner.
#pragma once

int FieldLeft();
int FieldTop();
