// The picture object's run method: draws the picture that the creating
// thread's work names (context, and picture number in work +40) as one
// rectangle batch, textured with its image or plain in its colour, with two
// fainter copies above and below when its flags ask for them.
#pragma once

#include <cstdint>

void EventObjPictureDraw(uint32_t object);
