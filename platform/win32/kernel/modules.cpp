// The module table: the program itself, the layer's built-in modules and native shared objects
// loaded with dlopen.
#include "platform/win32/kernel/kernel_internal.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// The program's own instance: the classic image base, never a real pointer of ours.
HINSTANCE const PROGRAM_INSTANCE = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(0x00400000));

struct Module
{
    HMODULE handle = nullptr;
    std::string name; // file name as registered or loaded
    std::string path; // the file behind it
    bool builtin = false;
    std::vector<w32::ModuleExport> exports;
    void* library = nullptr;
    int references = 0;
};

std::vector<std::unique_ptr<Module>>& Modules()
{
    static std::vector<std::unique_ptr<Module>> modules;
    return modules;
}

std::string ExecutablePath()
{
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n <= 0)
        return {};
    exe[n] = '\0';
    return exe;
}

std::string ProgramFolder()
{
    std::string exe = ExecutablePath();
    size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

// The comparable form of a module name: its base name, lower case, without ".dll".
std::string ModuleKey(const std::string& name)
{
    std::string base = w32::kernel::ToSlashes(name.c_str());
    size_t slash = base.find_last_of('/');
    if (slash != std::string::npos)
        base = base.substr(slash + 1);
    for (char& c : base)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".dll") == 0)
        base.resize(base.size() - 4);
    return base;
}

Module* FindModule(HMODULE handle)
{
    if (!handle)
        return nullptr;
    for (auto& module : Modules())
    {
        if (module->handle == handle)
            return module.get();
    }
    return nullptr;
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

namespace w32
{

namespace kernel
{

void* NativeModuleLibrary(HMODULE module)
{
    Module* found = FindModule(module);
    return found && !found->builtin && found->references > 0 ? found->library : nullptr;
}

} // namespace kernel

HMODULE RegisterBuiltinModule(const char* fileName, const ModuleExport* exports, size_t count)
{
    if (!fileName || !*fileName)
        return nullptr;
    std::string key = ModuleKey(fileName);
    for (auto& module : Modules())
    {
        if (module->builtin && ModuleKey(module->name) == key)
        {
            module->exports.assign(exports, exports + (exports ? count : 0));
            return module->handle;
        }
    }
    auto module = std::make_unique<Module>();
    module->handle = static_cast<HMODULE>(kernel::NewHandleValue());
    module->name = fileName;
    module->path = ProgramFolder() + "/" + module->name;
    module->builtin = true;
    if (exports)
        module->exports.assign(exports, exports + count);
    HMODULE handle = module->handle;
    Modules().push_back(std::move(module));
    return handle;
}

} // namespace w32

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName)
{
    if (!lpModuleName)
        return PROGRAM_INSTANCE;
    std::string key = ModuleKey(lpModuleName);
    if (key == ModuleKey(ExecutablePath()))
        return PROGRAM_INSTANCE;
    for (auto& module : Modules())
    {
        if (module->references > 0 && ModuleKey(module->name) == key)
            return module->handle;
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    std::string path;
    if (!hModule || hModule == PROGRAM_INSTANCE)
        path = ExecutablePath();
    else if (Module* module = FindModule(hModule))
        path = module->path;
    else
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!lpFilename || nSize == 0)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() + 1 > nSize)
    {
        // Cut to the buffer, NUL-terminated; the full size tells the caller it was cut.
        w32::kernel::CopyTruncated(path, lpFilename, nSize);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName)
{
    if (!lpLibFileName || !*lpLibFileName)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string key = ModuleKey(lpLibFileName);
    for (auto& module : Modules())
    {
        if (module->builtin && ModuleKey(module->name) == key)
        {
            ++module->references;
            return module->handle;
        }
    }
    // A native shared object: the path as given, else beside the program, else the current
    // folder, else the system's own search.
    std::string given = w32::kernel::ToSlashes(lpLibFileName);
    std::vector<std::string> candidates;
    if (given.find('/') != std::string::npos)
    {
        std::string resolved;
        w32::ResolvePath(given.c_str(), &resolved);
        candidates.push_back(resolved);
    }
    else
    {
        for (const std::string& folder : {ProgramFolder(), std::string(".")})
        {
            std::string resolved;
            if (w32::ResolvePath((folder + "/" + given).c_str(), &resolved))
                candidates.push_back(resolved);
        }
    }
    std::string path;
    for (const std::string& candidate : candidates)
    {
        if (FileExists(candidate))
        {
            char* real = realpath(candidate.c_str(), nullptr);
            path = real ? real : candidate;
            std::free(real);
            break;
        }
    }
    if (!path.empty())
    {
        for (auto& module : Modules())
        {
            if (!module->builtin && module->path == path)
            {
                ++module->references;
                return module->handle;
            }
        }
    }
    void* library = dlopen(path.empty() ? given.c_str() : path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // The same object under another name or path: dlopen counted it once more.
    for (auto& module : Modules())
    {
        if (!module->builtin && module->library == library)
        {
            dlclose(library);
            ++module->references;
            return module->handle;
        }
    }
    if (path.empty())
    {
        link_map* map = nullptr;
        if (dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
            path = map->l_name;
        else
            path = given;
    }
    auto module = std::make_unique<Module>();
    module->handle = static_cast<HMODULE>(w32::kernel::NewHandleValue());
    module->name = given;
    module->path = path;
    module->library = library;
    module->references = 1;
    HMODULE handle = module->handle;
    Modules().push_back(std::move(module));
    return handle;
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    if (!lpProcName)
    {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    bool byOrdinal = IS_INTRESOURCE(lpProcName);
    if (!hModule || hModule == PROGRAM_INSTANCE)
    {
        void* symbol = byOrdinal ? nullptr : dlsym(RTLD_DEFAULT, lpProcName);
        if (!symbol)
            SetLastError(ERROR_PROC_NOT_FOUND);
        return reinterpret_cast<FARPROC>(symbol);
    }
    Module* module = FindModule(hModule);
    if (!module || (module->builtin && module->references == 0))
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (module->builtin)
    {
        WORD ordinal = byOrdinal ? static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpProcName)) : 0;
        for (const w32::ModuleExport& entry : module->exports)
        {
            if (byOrdinal ? (entry.ordinal != 0 && entry.ordinal == ordinal)
                          : (entry.name && std::strcmp(entry.name, lpProcName) == 0))
                return entry.proc;
        }
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = byOrdinal ? nullptr : dlsym(module->library, lpProcName);
    if (!symbol)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule)
{
    if (hLibModule == PROGRAM_INSTANCE)
        return TRUE;
    Module* module = FindModule(hLibModule);
    if (!module || module->references == 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (--module->references > 0 || module->builtin)
        return TRUE;
    w32::UnregisterResources(module->handle);
    dlclose(module->library);
    auto& modules = Modules();
    for (size_t i = 0; i < modules.size(); ++i)
    {
        if (modules[i].get() == module)
        {
            modules.erase(modules.begin() + static_cast<long>(i));
            break;
        }
    }
    return TRUE;
}
