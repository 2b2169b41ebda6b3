// The program's 15-bit pseudo-random generator as the painting engine draws from it: the same
// generator and state as the noise filters, which reseed it per tile; painting never seeds it.
#pragma once

// The next value, 0 to 32767.
int NextPaintRandom();
