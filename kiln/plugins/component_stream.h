// OvoFileStream: a buffered file of the run-time. Reads come from a read buffer refilled with
// reads of its full size; writes gather in a write buffer. The buffers are asked for at the
// wanted size (0x8000) and, while the pool refuses, at half that size.
#pragma once

#include "kiln/plugins/component_objects.h"

#include <cstdint>

class OvoPool;

class OvoFileStream : public IOvoUnknown
{
public:
    static constexpr std::uint32_t DEFAULT_BUFFER_SIZE = 0x8000;
    // Open modes.
    static constexpr int MODE_READ = 0;
    static constexpr int MODE_READ_WRITE = 1;
    static constexpr int MODE_WRITE = 2;

    // A closed stream of the path (copied into the pool) with a count of 1, or none. Paths may
    // use '\' or '/' and need not match the case on disk.
    static OvoFileStream* Create(OvoPool* pool, const char* path,
                                 std::uint32_t bufferSize = DEFAULT_BUFFER_SIZE);

    // Answers 0x80040004 to every id.
    OvoResult QueryInterface(const OvoGuid& iid, void** out) override;
    std::uint32_t AddRef() override;
    // At 0 an open stream is closed first.
    std::uint32_t Release() override;
    // Mode 0 reads an existing file, 1 reads and writes (made when missing), 2 writes (made when
    // missing, not truncated); the file is locked against other opens. 0x80040051 when open,
    // 0x8004002D for any other mode, 0x80040002 without a buffer; the system's refusal gives
    // 0x80040055 (access, sharing), 0x80040002 (memory) or 0x80040053.
    virtual OvoResult Open(int mode);
    // Writes what waits, returns the buffers and closes: 0x80040050 when not open, 0x80040053
    // when the write or close failed (the stream is closed all the same).
    virtual OvoResult Close();
    // Exactly count bytes: 0x80040055 without a read buffer, 0x80040054 at the end of the file,
    // 0x80040053 when the system read failed.
    virtual OvoResult Read(void* buffer, std::uint32_t count);
    // 0x80040055 without a write buffer, 0x80040053 when fewer bytes were written than asked.
    virtual OvoResult Write(const void* data, std::uint32_t count);
    // The file's system position; bytes waiting in the buffers are not counted.
    virtual OvoResult Tell(std::int64_t* position);
    // From the start, after the buffers are emptied: 0x80040056 for a position that is not a
    // signed 32-bit value, 0x80040053 when the seek failed.
    virtual OvoResult Seek(std::int64_t position);
    // To the end of the file; *position is the end.
    virtual OvoResult SeekEnd(std::int64_t* position);
    // Writes what waits: 0, or 0x80040053 when that write failed (the caller of a save must
    // know that the file is short).
    virtual OvoResult Flush();

    // Outside the operation table: the bytes a reader can still get (from the read position to
    // the file's end), so that readers check a stored count before they trust it.
    OvoResult GetRemaining(std::uint64_t* remaining);
    bool IsOpen() const { return m_handle != -1; }
    const char* GetPath() const { return m_path; }

private:
    OvoFileStream(OvoPool* pool);
    ~OvoFileStream();
    void* AllocBuffer(std::uint32_t* size);
    OvoResult WriteOut();
    // What a move of the file position needs first: the read bytes dropped, the written ones out.
    OvoResult BeforeMove();
    OvoResult DropReadBuffer();
    OvoResult WriteAll(const void* data, std::uint32_t count);

    OvoPool* m_pool;
    std::uint32_t m_count = 1;
    std::uint32_t m_wantedSize = DEFAULT_BUFFER_SIZE;
    std::uint32_t m_readSize = 0;
    std::uint32_t m_writeSize = 0;
    char* m_path = nullptr;
    unsigned char* m_writeBuffer = nullptr;
    unsigned char* m_readBuffer = nullptr;
    std::uint32_t m_writeWaiting = 0;
    std::uint32_t m_readFilled = 0;
    std::uint32_t m_readPosition = 0;
    int m_handle = -1;
};

// Little-endian values through a stream, as the run-time's binary forms store them.
OvoResult OvoReadInt32(OvoFileStream* stream, std::int32_t* value);
OvoResult OvoReadInt16(OvoFileStream* stream, std::int16_t* value);
OvoResult OvoReadUInt16(OvoFileStream* stream, std::uint16_t* value);
OvoResult OvoReadUInt8(OvoFileStream* stream, std::uint8_t* value);
OvoResult OvoWriteInt32(OvoFileStream* stream, std::int32_t value);
OvoResult OvoWriteInt16(OvoFileStream* stream, std::int16_t value);
OvoResult OvoWriteUInt16(OvoFileStream* stream, std::uint16_t value);
OvoResult OvoWriteUInt8(OvoFileStream* stream, std::uint8_t value);
// OVO_OK when the stream still holds at least count bytes, else 0x80040053 (a stored count
// that the file cannot hold).
OvoResult OvoCheckRemaining(OvoFileStream* stream, std::uint64_t count);
