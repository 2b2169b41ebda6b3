// CTileOperation: the stateless object that runs one kind of journal record on one tile, and
// CTileJob: the context of one record running on one tile of one resolution level.
//
// What the replay guarantees an operation when Execute runs for record h on tile t: t's stamp is
// h; every tile named by GetInputTiles has applied the records before h and its state from
// before h is readable through GetHistoryTile; t's previous spare state has been discarded. An
// operation that reads neighbours keeps its own pre-record state for them (KeepSpareState before
// changing the tile, or MarkSpareStateCurrent when it leaves the tile alone) and names the same
// neighbours in GetDependentTiles.
//
// An Execute that fails, or that is cancelled after it changed the tile, must leave the tile as
// it was before the record, since the record runs again at the next replay. The replay restores
// a tile from its spare state when the operation kept one for this record; an operation without
// a spare state makes its change only once nothing can fail any more.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/int_geometry.h"

#include <cstdint>

class IHistoryObject;
class CTile;
class CTileChannelSet;
class CTileJob;
class CTileStateStack;
class CTiledImage;

// Every reader of records copies a record's parameter bytes into a buffer of this size.
constexpr int MAX_RECORD_BYTES = 256;

// The i-th 32-bit parameter of a record's bytes (bytes 4i to 4i + 3, low byte first); the
// caller keeps i inside the record buffer.
std::int32_t ReadRecordInt(const std::uint8_t* record, int i);

// One record's run on one tile cut in three, so that the middle can go to a worker thread:
// BeginKernelWork (owner thread) has locked and gathered everything the kernel reads, Run
// touches only that, and Finish (owner thread) stores the result. Deleting the work, on the
// owner thread, releases what Begin took, whether or not Run and Finish were called.
class CTileKernelWork
{
public:
    virtual ~CTileKernelWork() = default;
    // Any thread; 1 on success.
    virtual int Run() = 0;
    // Owner thread, after a successful Run; 1 on success.
    virtual int Finish() = 0;
};

class CTileOperation : public CBaseObject
{
public:
    CTileOperation() = default;
    CTileOperation(const CTileOperation&) = delete;
    CTileOperation& operator=(const CTileOperation&) = delete;
    ~CTileOperation() override;

    // The structure of the object as if the record had been applied (the large-format writer's
    // estimate walks the whole history through it).
    virtual void AccumulateChannels(int* colorMode, int* maskPresent, int* channelCount,
                                    int* maximumChannelCount, const std::uint8_t* record);
    virtual int NeedsSpareState();
    virtual int NeedsPreviousState(const std::uint8_t* record, IHistoryObject* object);
    virtual int Execute(CTileJob* job, int interruptible, int* cancelled);
    // Execute as a kernel work, called where Execute would be. Gives 1 and a null work when the
    // record runs whole through Execute instead (the default), 0 on a failure with the tile as it
    // was. A work given is the caller's to delete; Begin, Run and Finish together do what Execute
    // does.
    virtual int BeginKernelWork(CTileJob* job, CTileKernelWork** work);
    // Whether BeginKernelWork may give works, so that a pass gathers its tiles into batches.
    virtual int HasKernelWork();
    // Lists are arrays made with MemAlloc; the caller frees them. Positions outside the grid may
    // be listed and are ignored.
    virtual int GetInputTiles(CTileJob* job, CIntPoint** list, int* count);
    virtual int GetDependentTiles(CTileJob* job, CIntPoint** list, int* count);
    virtual int AffectsTile(CTileJob* job);
    virtual int GetSkipCount(CTileJob* job);
    virtual void OnTileChanged(CTileJob* job);
    virtual int IsTileLocal();
    virtual int IsInterruptible();
    // Whether a record of these parameter bytes can ever execute. Recorders refuse a record that
    // cannot, and the replay passes one met in a damaged document over as a record that changes
    // nothing, so that it does not hold back every later record of the object.
    virtual int IsRecordExecutable(const std::uint8_t* record, int length);

    // Helpers for the tile lists.
    static int ListAllTiles(CTileJob* job, CIntPoint** list, int* count);
    static int ListNeighbourTiles(CTileJob* job, CIntPoint** list, int* count);
};

// An operation that reads tiles besides its own: the eight around it, or every tile of the
// level. It keeps a spare state, and those tiles are brought up to date before it runs and
// again after it changed its own; an unselected tile reads nothing.
class CReadingTileOperation : public CTileOperation
{
public:
    enum TileReach
    {
        NEIGHBOUR_TILES,
        ALL_TILES
    };
    explicit CReadingTileOperation(TileReach reach) : m_reach(reach) {}

    int NeedsSpareState() override;
    int GetInputTiles(CTileJob* job, CIntPoint** list, int* count) override;
    int GetDependentTiles(CTileJob* job, CIntPoint** list, int* count) override;
    int IsTileLocal() override;

private:
    int ListReadTiles(CTileJob* job, CIntPoint** list, int* count);

    TileReach m_reach;
};

class CTileJob : public CCountedAllocation
{
public:
    CTileJob(IHistoryObject* object, int level, CIntPoint tilePosition, int historyIndex,
             const std::uint8_t* recordData, CTileOperation* operation, int recordLength = 0);
    virtual ~CTileJob();
    CTileJob(const CTileJob&) = delete;
    CTileJob& operator=(const CTileJob&) = delete;

    // Forwards to the operation, passing the job.
    int Execute(int interruptible, int* cancelled);
    int GetInputTiles(CIntPoint** list, int* count);
    int GetDependentTiles(CIntPoint** list, int* count);
    int AffectsTile();
    int GetSkipCount();
    void OnTileChanged();

    IHistoryObject* GetObject() const { return m_object; }
    int GetLevel() const { return m_level; }
    CIntPoint GetTilePos() const { return m_tilePosition; }
    int GetHistoryIndex() const { return m_historyIndex; }
    const std::uint8_t* GetRecordData() const { return m_recordData; }
    int GetRecordLength() const { return m_recordLength; }
    CTileOperation* GetOperation() const { return m_operation; }
    // The i-th signed 32-bit parameter (bytes 4i .. 4i + 3, little-endian); 0 beyond the record
    // buffer.
    std::int32_t GetIntParam(int i) const;

    CTiledImage* GetImage() const;
    CIntRect GetTilePixelRect() const;
    CIntRect GetValidRect() const;
    int GetLevelColumns() const;
    int GetLevelRows() const;
    // The tile's stack, made on demand; null when it cannot be made.
    CTileStateStack* GetTileStack() const;
    CTileChannelSet* GetState() const;
    int GetColorMode() const;
    int GetColorChannelCount() const;
    int GetChannelCount() const;
    bool IsColorChannel(int c) const;
    bool IsChannelSelected(int c) const;
    bool IsMaskChannel(int c) const;
    int GetMaskChannelCount() const;
    int GetSelectedChannelCount() const;
    bool AreColorChannelsSelected() const;
    bool IsChannelSelectedSingly(int c) const;

    // Plane of channel c of the current state, made on first use (solid 0); c < 0 gives the mask
    // plane (null without one); null beyond the channel count.
    CTile* GetChannelTile(int c) const;
    // Plane of channel c of any tile position as of the job's history index: the spare state's
    // when it is stamped with the index, else the current state's when the tile's stamp equals
    // it, else null.
    CTile* GetHistoryTile(CIntPoint position, int c) const;
    CTile* GetHistoryChannelTile(int c) const { return GetHistoryTile(m_tilePosition, c); }
    CTile* GetHistoryMaskTile() const { return GetHistoryTile(m_tilePosition, -1); }
    int GetColorChannelTiles(CTile** tiles) const;
    int LockSelectedChannelTiles(CTile** tiles, int* indices) const;
    void ReleaseChannelTiles(CTile** tiles) const;
    int LockColorChannelPairs(CTile** current, CTile** history) const;
    void ReleaseColorChannelPairs(CTile** current, CTile** history) const;

    // The effective selection mask, locked (the caller unlocks it); null for the whole tile.
    int GetSelectionMask(CTile** mask) const;
    bool IsTileUnselected() const;
    bool IsTileFullySelected() const;

    int KeepSpareState() const;
    int MarkSpareStateCurrent() const;
    void DiscardSpareState() const;

    // A plane of the level seen as a torus of exactly its pixel size (quadrant 0 is the
    // position itself, 1 right of it, 2 below, 3 below right); null when a plane it needs is
    // missing or cannot be locked.
    CTile* GetWrappedChannelTile(int quadrant, CIntPoint position, int c) const;

private:
    IHistoryObject* m_object;
    int m_level;
    CIntPoint m_tilePosition;
    int m_historyIndex;
    CTileOperation* m_operation;
    const std::uint8_t* m_recordData;
    int m_recordLength;
};
