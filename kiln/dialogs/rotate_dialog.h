// The Rotate dialog ("ROTATE_DIALOG"): turns one object about its centre by a typed angle,
// clockwise or counter-clockwise, and keeps the last angle and direction in the settings.
#pragma once

class CImageDocument;
class CObjectLayer;

constexpr int ROTATE_ANGLE_LABEL = 3;
constexpr int ROTATE_ANGLE = 4;
constexpr int ROTATE_CW = 5;
constexpr int ROTATE_CCW = 6;

// The radians the document turns the object by for an angle in degrees: clockwise is positive.
double RotateDialogRadians(double degrees, bool clockwise);

// false only when the dialog cannot be created; OK turns the object (nothing for an angle of
// 0), Cancel changes nothing and writes no setting.
bool ShowRotateDialog(CImageDocument* document, CObjectLayer* object);
