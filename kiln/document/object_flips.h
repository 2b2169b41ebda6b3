// Exact flips and quarter turns of an object's full-resolution pixels: whole tiles are moved,
// each assembled from its source tile and one neighbour, without resampling.
#pragma once

class CObjectLayer;
class IProgress;

// Each builds the result in a new object and exchanges levels with it, so that *backup holds
// the previous levels afterwards; the backup belongs to the caller, also after a failure or a
// cancel (then it holds the partly assembled levels and the object is unchanged). A cancel
// returns 1 with *cancelled set.
int FlipObjectHorizontal(CObjectLayer* object, IProgress* progress, int* cancelled,
                         CObjectLayer** backup);
int FlipObjectVertical(CObjectLayer* object, IProgress* progress, int* cancelled,
                       CObjectLayer** backup);
// Clockwise when the flag is not 0; the object's size becomes (height, width).
int RotateObject90(CObjectLayer* object, IProgress* progress, int* cancelled,
                   CObjectLayer** backup, int clockwise);
