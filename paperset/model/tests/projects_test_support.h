// Shared fixtures of the project, container and database tests: a host standing in for the
// view, a scripted ui, scratch folders and archive helpers.
#pragma once

#include "paperset/model/model_host.h"
#include "paperset/model/paper_style_db.h"
#include "paperset/model/project.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace projects_test
{

class CTestHost : public CModelHost {
public:
    CSize GetScreenResolution() override { return CSize(96, 96); }
    CSize GetDeviceResolution() override { return CSize(96, 96); }
    CDC* GetOutputDC() override { return m_dc; }
    void SetOutputDevice(CDC* dc, int, int) override { m_dc = dc; }
    double GetReduction() override { return 1.0; }
    CPoint GetPageOriginPixels() override { return CPoint(0, 0); }
    CString GetArtworkFolder() override { return m_artwork; }
    CString GetMissingPicturePath() override { return m_artwork + "/notavail.wmf"; }
    void SetPrinterOrientation(int code) override { m_orientation = code; }
    void SetPrinterPaperSize(int code) override { m_paperSize = code; }
    void RefreshView() override { ++m_refreshes; }
    CDrawable* GetCurrentPage() override { return m_currentPage; }

    CDC* m_dc = nullptr;
    CString m_artwork;
    int m_orientation = 0;
    int m_paperSize = 0;
    int m_refreshes = 0;
    CDrawable* m_currentPage = nullptr;
};

// Records every message and answers from a queue (OK when it is empty).
class CScriptedUi : public CDatabaseUi {
public:
    int ShowMessage(const CString& text, UINT type) override
    {
        m_messages.push_back(std::string(static_cast<const char*>(text)));
        m_types.push_back(type);
        if (m_answers.empty())
            return IDOK;
        int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    void CloseMainWindow() override { ++m_closeRequests; }
    BOOL AskTemplateName(CString& name) override
    {
        ++m_nameQuestions;
        if (!m_nameAnswer)
            return FALSE;
        name = m_templateName.c_str();
        return TRUE;
    }

    std::vector<std::string> m_messages;
    std::vector<UINT> m_types;
    std::deque<int> m_answers;
    int m_closeRequests = 0;
    int m_nameQuestions = 0;
    BOOL m_nameAnswer = TRUE;
    std::string m_templateName;
};

// A fresh folder for the running test, made the program folder, with the host and the ui
// installed; an application object gives the profile.
class ProjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::path(TEST_BINARY_DIR) / "projects" /
                   (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "art");
        m_savedProgramDir = g_programDir;
        g_programDir = m_folder.string().c_str();
        m_host.m_artwork = (m_folder / "art").string().c_str();
        SetModelHost(&m_host);
        SetModelUi(&m_ui);
        RegisterModelClasses();
    }
    void TearDown() override
    {
        SetModelUi(nullptr);
        SetModelHost(nullptr);
        g_programDir = m_savedProgramDir;
    }

    std::string Path(const char* name) const { return (m_folder / name).string(); }

    std::filesystem::path m_folder;
    CString m_savedProgramDir;
    CTestHost m_host;
    CScriptedUi m_ui;
};

inline std::vector<BYTE> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The archive bytes of one object reference.
inline std::vector<BYTE> ArchiveBytes(const CObject* object, const std::string& path)
{
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(object);
        ar.Close();
        file.Close();
    }
    return ReadBytes(path);
}

// Reads one object reference of the class back; null when the archive refuses it.
inline CObject* ReadArchive(const std::string& path, const CRuntimeClass* objectClass)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead))
        return nullptr;
    try
    {
        CArchive ar(&file, CArchive::load);
        CObject* object = ar.ReadObject(objectClass);
        ar.Close();
        return object;
    }
    catch (CException* e)
    {
        e->Delete();
        return nullptr;
    }
}

// Little-endian byte builder for expected archive contents.
struct Bytes {
    std::vector<BYTE> data;
    Bytes& Byte(BYTE b)
    {
        data.push_back(b);
        return *this;
    }
    Bytes& Word(WORD w)
    {
        Byte(BYTE(w & 0xFF));
        return Byte(BYTE(w >> 8));
    }
    Bytes& Dword(DWORD d)
    {
        Word(WORD(d & 0xFFFF));
        return Word(WORD(d >> 16));
    }
    Bytes& Double(double v)
    {
        BYTE raw[8];
        std::memcpy(raw, &v, 8);
        data.insert(data.end(), raw, raw + 8);
        return *this;
    }
    Bytes& Rect(double l, double t, double r, double b) { return Double(l).Double(t).Double(r).Double(b); }
    Bytes& String(const char* s)
    {
        std::size_t n = std::strlen(s);
        Byte(BYTE(n));
        data.insert(data.end(), s, s + n);
        return *this;
    }
    Bytes& NewClass(const char* name)
    {
        Word(0xFFFF).Word(0x03E9).Word(WORD(std::strlen(name)));
        data.insert(data.end(), name, name + std::strlen(name));
        return *this;
    }
};

} // namespace projects_test
