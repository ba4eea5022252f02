#pragma once
// The desert's monuments as kinds of block: stepped pyramids, a plaza of obelisks and a sphinx.
// None of them can be smashed. Listed by the map's block kinds.

#include "content/map_blocks.h"

namespace Stompvale {

void PyramidBlock(const BlockSite& site);
void ObelisksBlock(const BlockSite& site);
void SphinxBlock(const BlockSite& site);

}  // namespace Stompvale
