// The click of the second-generation controls. Only those modules link it,
// so the others do not import the multimedia library.
#include <windows.h>
#include <mmsystem.h>

#include "module.h"

static_assert((SND_ASYNC | SND_FILENAME) == 0x20001);

void ClickSound() { PlaySoundA("sound\\click.wav", nullptr, SND_ASYNC | SND_FILENAME); }
