// What the tiled image memory asks of the application object and of the image objects. The
// subsystems that own those objects set the hooks at start-up; a hook left null behaves as
// "that object does not exist yet".
#pragma once

#include "kiln/tiles/tile_geometry.h"

class CObjectLayer;
class CTiledImage;

// The application object.
struct CTileAppHooks
{
    void (*m_onTileMemoryChanged)();    // after every change of the spare pool or block budget
    void (*m_updateSwapSpaceDisplay)(); // a swap file grew
    int (*m_isSwapCheckOn)();           // null: the check is on
    long (*m_getOpenDocumentTiles)();   // tiles held by every open document; null: none
};

// The image object that owns a level's pyramid.
struct CObjectLayerHooks
{
    // Brings one tile of one level up to the end of the object's history; 1 on success.
    int (*m_updateTile)(CObjectLayer* object, CIntPoint tile, int levelIndex, void* progressSink);
    CTiledImage* (*m_getLevel)(CObjectLayer* object, int levelIndex);
    int (*m_getLevelCount)(CObjectLayer* object);
};

extern CTileAppHooks g_tileAppHooks;
extern CObjectLayerHooks g_objectLayerHooks;
