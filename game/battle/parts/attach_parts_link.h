// The link-driven states of the attached parts: the root node's rotation is
// its rest rotation turned by angles that follow how far other body nodes
// (the part's links) are turned from their own rest rotations, through each
// link's response vectors (the signed state has one vector for positive and
// one for zero or negative angles).
#pragma once

#include <cstdint>

void AttachPartLinkDriveState(uint32_t task);
void AttachPartLinkDriveSignedState(uint32_t task);
