#include "kiln/plugins/component_stream.h"

#include "kiln/plugins/component_pool.h"

#include <win32.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr std::uint32_t MIN_BUFFER_SIZE = 64;

OvoResult OpenFailure(int error)
{
    switch (error)
    {
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        return OVO_E_ACCESS;
    case ENOMEM:
        return OVO_E_OUT_OF_MEMORY;
    default:
        return OVO_E_READ_WRITE;
    }
}

} // namespace

OvoFileStream* OvoFileStream::Create(OvoPool* pool, const char* path, std::uint32_t bufferSize)
{
    if (!pool || !path)
        return nullptr;
    const std::size_t length = std::strlen(path);
    if (length >= OvoPool::MAX_ALLOCATION)
        return nullptr;
    void* memory = pool->Alloc(sizeof(OvoFileStream));
    if (!memory)
        return nullptr;
    auto* stream = new (memory) OvoFileStream(pool);
    stream->m_path = static_cast<char*>(pool->Alloc(static_cast<std::uint32_t>(length + 1)));
    if (!stream->m_path)
    {
        stream->Release();
        return nullptr;
    }
    std::memcpy(stream->m_path, path, length + 1);
    stream->m_wantedSize = bufferSize ? bufferSize : DEFAULT_BUFFER_SIZE;
    return stream;
}

OvoFileStream::OvoFileStream(OvoPool* pool) : m_pool(pool)
{
    pool->AddRef();
}

OvoFileStream::~OvoFileStream()
{
    if (m_handle != -1)
        Close();
    m_pool->Free(m_path);
}

OvoResult OvoFileStream::QueryInterface(const OvoGuid&, void** out)
{
    if (out)
        *out = nullptr;
    return OVO_E_NO_INTERFACE;
}

std::uint32_t OvoFileStream::AddRef()
{
    return ++m_count;
}

std::uint32_t OvoFileStream::Release()
{
    const std::uint32_t count = --m_count;
    if (count == 0)
    {
        OvoPool* pool = m_pool;
        this->OvoFileStream::~OvoFileStream();
        pool->Free(this);
        pool->Release();
    }
    return count;
}

void* OvoFileStream::AllocBuffer(std::uint32_t* size)
{
    for (std::uint32_t want = m_wantedSize; want >= MIN_BUFFER_SIZE; want /= 2)
    {
        if (void* p = m_pool->Alloc(want))
        {
            *size = want;
            return p;
        }
    }
    *size = 0;
    return nullptr;
}

OvoResult OvoFileStream::Open(int mode)
{
    if (m_handle != -1)
        return OVO_E_ALREADY_OPEN;
    if (mode != MODE_READ && mode != MODE_READ_WRITE && mode != MODE_WRITE)
        return OVO_E_ACCESS;
    const bool reads = mode != MODE_WRITE;
    const bool writes = mode != MODE_READ;
    if (reads)
        m_readBuffer = static_cast<unsigned char*>(AllocBuffer(&m_readSize));
    if (writes)
        m_writeBuffer = static_cast<unsigned char*>(AllocBuffer(&m_writeSize));
    auto dropBuffers = [this]()
    {
        m_pool->Free(m_readBuffer);
        m_pool->Free(m_writeBuffer);
        m_readBuffer = m_writeBuffer = nullptr;
        m_readSize = m_writeSize = 0;
    };
    if ((reads && !m_readBuffer) || (writes && !m_writeBuffer))
    {
        dropBuffers();
        return OVO_E_OUT_OF_MEMORY;
    }
    m_writeWaiting = m_readFilled = m_readPosition = 0;
    std::string native;
    w32::ResolvePath(m_path, &native);
    const int flags = mode == MODE_READ    ? O_RDONLY
                      : mode == MODE_WRITE ? (O_WRONLY | O_CREAT)
                                           : (O_RDWR | O_CREAT);
    int fd;
    do
        fd = ::open(native.c_str(), flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        const int error = errno;
        dropBuffers();
        return OpenFailure(error);
    }
    // Nobody else may have the file while the stream does.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        const int error = errno;
        ::close(fd);
        dropBuffers();
        return OpenFailure(error);
    }
    m_handle = fd;
    return OVO_OK;
}

OvoResult OvoFileStream::WriteAll(const void* data, std::uint32_t count)
{
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint32_t left = count;
    while (left > 0)
    {
        const ssize_t n = ::write(m_handle, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return OVO_E_READ_WRITE;
        p += n;
        left -= static_cast<std::uint32_t>(n);
    }
    return OVO_OK;
}

OvoResult OvoFileStream::WriteOut()
{
    if (m_writeWaiting == 0)
        return OVO_OK;
    const std::uint32_t waiting = m_writeWaiting;
    m_writeWaiting = 0;
    return WriteAll(m_writeBuffer, waiting);
}

OvoResult OvoFileStream::DropReadBuffer()
{
    // The file stands past the bytes not read yet; a write must land where reading stopped.
    const std::uint32_t unread = m_readFilled - m_readPosition;
    m_readFilled = m_readPosition = 0;
    if (unread > 0 && ::lseek(m_handle, -static_cast<off_t>(unread), SEEK_CUR) < 0)
        return OVO_E_READ_WRITE;
    return OVO_OK;
}

OvoResult OvoFileStream::Close()
{
    if (m_handle == -1)
        return OVO_E_NOT_OPEN;
    OvoResult result = m_writeBuffer ? WriteOut() : OVO_OK;
    m_pool->Free(m_readBuffer);
    m_pool->Free(m_writeBuffer);
    m_readBuffer = m_writeBuffer = nullptr;
    m_readSize = m_writeSize = 0;
    m_readFilled = m_readPosition = m_writeWaiting = 0;
    if (::close(m_handle) != 0 && result == OVO_OK)
        result = OVO_E_READ_WRITE;
    m_handle = -1;
    return result;
}

OvoResult OvoFileStream::Read(void* buffer, std::uint32_t count)
{
    if (!m_readBuffer)
        return OVO_E_ACCESS;
    if (m_writeBuffer)
    {
        const OvoResult r = WriteOut();
        if (r != OVO_OK)
            return r;
    }
    auto* out = static_cast<unsigned char*>(buffer);
    while (count > 0)
    {
        if (m_readPosition == m_readFilled)
        {
            ssize_t n;
            do
                n = ::read(m_handle, m_readBuffer, m_readSize);
            while (n < 0 && errno == EINTR);
            if (n < 0)
                return OVO_E_READ_WRITE;
            if (n == 0)
                return OVO_E_END_OF_FILE;
            m_readFilled = static_cast<std::uint32_t>(n);
            m_readPosition = 0;
        }
        std::uint32_t take = m_readFilled - m_readPosition;
        if (take > count)
            take = count;
        std::memcpy(out, m_readBuffer + m_readPosition, take);
        m_readPosition += take;
        out += take;
        count -= take;
    }
    return OVO_OK;
}

OvoResult OvoFileStream::Write(const void* data, std::uint32_t count)
{
    if (!m_writeBuffer)
        return OVO_E_ACCESS;
    if (m_readBuffer)
    {
        const OvoResult r = DropReadBuffer();
        if (r != OVO_OK)
            return r;
    }
    if (count > m_writeSize)
    {
        const OvoResult r = WriteOut();
        if (r != OVO_OK)
            return r;
        return WriteAll(data, count);
    }
    if (count > m_writeSize - m_writeWaiting)
    {
        const OvoResult r = WriteOut();
        if (r != OVO_OK)
            return r;
    }
    std::memcpy(m_writeBuffer + m_writeWaiting, data, count);
    m_writeWaiting += count;
    return OVO_OK;
}

OvoResult OvoFileStream::Tell(std::int64_t* position)
{
    if (m_handle == -1)
        return OVO_E_NOT_OPEN;
    const off_t at = ::lseek(m_handle, 0, SEEK_CUR);
    if (at < 0)
        return OVO_E_READ_WRITE;
    if (position)
        *position = at;
    return OVO_OK;
}

OvoResult OvoFileStream::BeforeMove()
{
    if (m_handle == -1)
        return OVO_E_NOT_OPEN;
    m_readFilled = m_readPosition = 0;
    if (m_writeBuffer)
    {
        const OvoResult r = WriteOut();
        if (r != OVO_OK)
            return r;
    }
    return OVO_OK;
}

OvoResult OvoFileStream::Seek(std::int64_t position)
{
    const OvoResult r = BeforeMove();
    if (r != OVO_OK)
        return r;
    if (position < INT32_MIN || position > INT32_MAX)
        return OVO_E_SEEK_RANGE;
    if (::lseek(m_handle, static_cast<off_t>(position), SEEK_SET) < 0)
        return OVO_E_READ_WRITE;
    return OVO_OK;
}

OvoResult OvoFileStream::SeekEnd(std::int64_t* position)
{
    const OvoResult r = BeforeMove();
    if (r != OVO_OK)
        return r;
    const off_t end = ::lseek(m_handle, 0, SEEK_END);
    if (end < 0)
        return OVO_E_READ_WRITE;
    if (position)
        *position = end;
    return OVO_OK;
}

OvoResult OvoFileStream::Flush()
{
    if (m_handle == -1 || !m_writeBuffer)
        return OVO_OK;
    return WriteOut();
}

OvoResult OvoFileStream::GetRemaining(std::uint64_t* remaining)
{
    if (m_handle == -1)
        return OVO_E_NOT_OPEN;
    struct stat st;
    if (::fstat(m_handle, &st) != 0)
        return OVO_E_READ_WRITE;
    const off_t at = ::lseek(m_handle, 0, SEEK_CUR);
    if (at < 0)
        return OVO_E_READ_WRITE;
    const std::int64_t logical =
        static_cast<std::int64_t>(at) - (m_readFilled - m_readPosition) + m_writeWaiting;
    const std::int64_t left = static_cast<std::int64_t>(st.st_size) - logical;
    *remaining = left > 0 ? static_cast<std::uint64_t>(left) : 0;
    return OVO_OK;
}

OvoResult OvoCheckRemaining(OvoFileStream* stream, std::uint64_t count)
{
    std::uint64_t remaining = 0;
    const OvoResult r = stream->GetRemaining(&remaining);
    if (r != OVO_OK)
        return r;
    return count <= remaining ? OVO_OK : OVO_E_READ_WRITE;
}

OvoResult OvoReadInt32(OvoFileStream* stream, std::int32_t* value)
{
    unsigned char b[4];
    const OvoResult r = stream->Read(b, 4);
    if (r == OVO_OK)
        *value = static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                           std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
    return r;
}

OvoResult OvoReadUInt16(OvoFileStream* stream, std::uint16_t* value)
{
    unsigned char b[2];
    const OvoResult r = stream->Read(b, 2);
    if (r == OVO_OK)
        *value = static_cast<std::uint16_t>(b[0] | b[1] << 8);
    return r;
}

OvoResult OvoReadInt16(OvoFileStream* stream, std::int16_t* value)
{
    std::uint16_t u = 0;
    const OvoResult r = OvoReadUInt16(stream, &u);
    if (r == OVO_OK)
        *value = static_cast<std::int16_t>(u);
    return r;
}

OvoResult OvoReadUInt8(OvoFileStream* stream, std::uint8_t* value)
{
    return stream->Read(value, 1);
}

OvoResult OvoWriteInt32(OvoFileStream* stream, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                static_cast<unsigned char>(u >> 16),
                                static_cast<unsigned char>(u >> 24)};
    return stream->Write(b, 4);
}

OvoResult OvoWriteUInt16(OvoFileStream* stream, std::uint16_t value)
{
    const unsigned char b[2] = {static_cast<unsigned char>(value),
                                static_cast<unsigned char>(value >> 8)};
    return stream->Write(b, 2);
}

OvoResult OvoWriteInt16(OvoFileStream* stream, std::int16_t value)
{
    return OvoWriteUInt16(stream, static_cast<std::uint16_t>(value));
}

OvoResult OvoWriteUInt8(OvoFileStream* stream, std::uint8_t value)
{
    return stream->Write(&value, 1);
}
