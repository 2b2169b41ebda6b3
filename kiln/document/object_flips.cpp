#include "kiln/document/object_flips.h"

#include "kiln/document/object_layer.h"
#include "kiln/foundation/progress.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

namespace
{

enum class Move
{
    FlipHorizontal,
    FlipVertical,
    TurnClockwise,
    TurnCounterClockwise,
};

int RunMove(CObjectLayer* object, IProgress* progress, int* cancelled, CObjectLayer** backup,
            Move move)
{
    if (cancelled)
        *cancelled = 0;
    if (!backup)
        return 0;
    *backup = nullptr;
    // The backup has one level: only Direct-mode objects can exchange levels with it.
    if (!object || object->IsKilnMode())
        return 0;
    object->SetModified(1);
    if (!object->DiscardRedo() || !object->CommitTransform())
        return 0;
    CTileStateStack* advanced = object->FindMostAdvancedTileStack();
    const int mode = advanced ? advanced->GetColorMode(0) : object->GetColorMode();
    const int channels = advanced ? advanced->GetChannelCount(0) : object->GetChannelCount();
    const CIntPoint size = object->GetSize();
    const bool turn = move == Move::TurnClockwise || move == Move::TurnCounterClockwise;
    const CIntPoint target = turn ? CIntPoint(size.y, size.x) : size;
    auto* made = new CObjectLayer(target.x, target.y, mode, object->GetBackgroundInMode(mode),
                                  channels, object->GetUndoDepth(), 0);
    if (!made)
        return 0;
    *backup = made;
    if (!made->IsValid())
        return 0;

    const bool byWidth = move == Move::FlipHorizontal || move == Move::TurnCounterClockwise;
    int r = (byWidth ? size.x : size.y) % TILE_SIZE;
    if (r == 0)
        r = TILE_SIZE;
    CTiledImage* from = object->GetLevel0();
    CTiledImage* to = made->GetLevel0();
    const int columns = to->GetTileColumns(), rows = to->GetTileRows();
    if (progress)
        progress->Begin("", columns * rows, 0);
    int ok = 1, stopped = 0;
    for (int i = 0; ok && !stopped && i < rows; ++i)
        for (int j = 0; ok && !stopped && j < columns; ++j)
        {
            CIntPoint source, neighbour;
            switch (move)
            {
            case Move::FlipHorizontal:
                source = CIntPoint(from->GetTileColumns() - 1 - j, i);
                neighbour = CIntPoint(source.x - 1, source.y);
                break;
            case Move::FlipVertical:
                source = CIntPoint(j, from->GetTileRows() - 1 - i);
                neighbour = CIntPoint(source.x, source.y - 1);
                break;
            case Move::TurnClockwise:
                source = CIntPoint(i, columns - 1 - j);
                neighbour = CIntPoint(source.x, source.y - 1);
                break;
            case Move::TurnCounterClockwise:
                source = CIntPoint(rows - 1 - i, j);
                neighbour = CIntPoint(source.x - 1, source.y);
                break;
            }
            const bool hasNeighbour = neighbour.x >= 0 && neighbour.y >= 0;
            if (!object->UpdateTile(source, 0, nullptr) ||
                (hasNeighbour && !object->UpdateTile(neighbour, 0, nullptr)))
            {
                ok = 0;
                break;
            }
            CTileChannelSet* first = from->GetStateAt(source, 0);
            CTileChannelSet* second = hasNeighbour ? from->GetStateAt(neighbour, 0) : nullptr;
            const bool horizontal =
                move == Move::FlipHorizontal || move == Move::TurnCounterClockwise;
            CTileChannelSet* set = !first ? nullptr
                                   : horizontal ? first->ShiftedCopyHorizontal(second, r)
                                                : first->ShiftedCopyVertical(second, r);
            int assembled = set != nullptr;
            if (assembled)
            {
                switch (move)
                {
                case Move::FlipHorizontal: assembled = set->FlipHorizontal(); break;
                case Move::FlipVertical: assembled = set->FlipVertical(); break;
                case Move::TurnClockwise: assembled = set->Rotate90(true); break;
                case Move::TurnCounterClockwise: assembled = set->Rotate90(false); break;
                }
            }
            CTileStateStack* stack =
                assembled ? new CTileStateStack(object->GetUndoDepth(), set) : nullptr;
            if (!stack || !stack->IsValid())
            {
                // A stack that was made owns the set.
                if (stack)
                    delete stack;
                else if (set)
                    CTileChannelSet::Delete(set, 1);
                ok = 0;
                break;
            }
            const CIntPoint at(j, i);
            if (to->HasTileAt(at))
                delete to->GetTileStackAt(at);
            to->SetTileStackAt(at, stack);
            // The moved pixels already hold the object's recorded work; a new tile's stamp of 0
            // would have the journal replay it on them a second time.
            to->SetTileStampAndState(j, i, from->GetTileStamp(source));
            if (progress)
            {
                progress->Step();
                stopped = progress->PollCancel();
            }
        }
    if (progress)
        progress->End();
    if (!ok)
        return 0;
    if (stopped)
    {
        if (cancelled)
            *cancelled = 1;
        return 1;
    }
    object->SwapLevelsWith(made);
    return 1;
}

} // namespace

int FlipObjectHorizontal(CObjectLayer* object, IProgress* progress, int* cancelled,
                         CObjectLayer** backup)
{
    return RunMove(object, progress, cancelled, backup, Move::FlipHorizontal);
}

int FlipObjectVertical(CObjectLayer* object, IProgress* progress, int* cancelled,
                       CObjectLayer** backup)
{
    return RunMove(object, progress, cancelled, backup, Move::FlipVertical);
}

int RotateObject90(CObjectLayer* object, IProgress* progress, int* cancelled,
                   CObjectLayer** backup, int clockwise)
{
    return RunMove(object, progress, cancelled, backup,
                   clockwise ? Move::TurnClockwise : Move::TurnCounterClockwise);
}
