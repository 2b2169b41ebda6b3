// The values behind the Resize Image dialog: a document's width and height in all six length
// units at once, its resolution and resolution unit, the fixed aspect and Maintain Size, the
// parsing and range checks of typed values, the texts the dialog shows and its settings. It owns
// no window and knows nothing of documents.
#pragma once

// Why the last typed value was refused.
enum SizeErrorKind : int
{
    SIZE_ERROR_NONE = 0,
    SIZE_ERROR_NOT_A_NUMBER = 2,
    SIZE_ERROR_INTEGER_RANGE = 3,
    SIZE_ERROR_REAL_RANGE = 4,
};

constexpr int SIZE_UNIT_COUNT = 6;
// The buffers the texts are written into hold this many characters.
constexpr int SIZE_TEXT_SIZE = 256;
// The largest side, in pixels, the model accepts.
constexpr double SIZE_MAX_PIXELS = 30000.0;

class CImageSizeModel
{
public:
    // From a document's size; the unit shown and the two flags come from the settings.
    CImageSizeModel(double width, double height, int unit, double resolution, int resolutionUnit,
                    int colorMode);
    // From the New Image settings.
    CImageSizeModel();

    // asNewImage: the New Image keys, else the Resize Image ones.
    void SaveSettings(int asNewImage) const;

    // Typed values; 0 when the value is the one stored (nothing to rewrite), else 1.
    int EnterWidthText(const char* text);
    int EnterHeightText(const char* text);
    int EnterResolutionText(const char* text);

    // The texts, into buffers of SIZE_TEXT_SIZE characters.
    void FormatWidth(char* buffer) const;
    void FormatHeight(char* buffer) const;
    void FormatResolution(char* buffer) const;
    void FormatMemorySize(char* buffer) const;
    static void TrimNumberText(char* text);

    void SetUnit(int unit);
    int GetUnit() const { return m_unit; }
    void ChangeResolutionUnit(int unit);
    double GetResolution() const { return m_resolution; }
    int GetResolutionUnit() const { return m_resolutionUnit; }
    double GetPixelWidth() const { return m_widths[0]; }
    double GetPixelHeight() const { return m_heights[0]; }
    double GetWidth(int unit) const { return m_widths[unit]; }
    double GetHeight(int unit) const { return m_heights[unit]; }
    void SetFixedAspect(int flag) { m_fixedAspect = flag ? 1 : 0; }
    int GetFixedAspect() const { return m_fixedAspect; }
    void SetResizeObjects(int flag) { m_resizeObjects = flag ? 1 : 0; }
    int GetResizeObjects() const { return m_resizeObjects; }
    void SetMaintainSize(int flag);
    int GetMaintainSize() const { return m_maintainSize; }
    int SetColorMode(int colorMode);
    int GetColorMode() const { return m_colorMode; }
    int IsValid() const { return m_valid; }
    int GetErrorKind() const { return m_errorKind; }
    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }
    // Whether the values may be applied to a document: the last typed value was accepted, the
    // resolution is above 0 and both sides are whole pixels within the limits (a side that
    // followed the aspect may have left them).
    int CanApply() const;
    // The message of the error kind, in a box.
    void ReportError() const;

    // Set the size in a unit; 0 when it is within 0.0001 of the stored one.
    int SetWidth(double value, int unit);
    int SetHeight(double value, int unit);
    // In the resolution unit; 0 when it is the stored one.
    int SetResolution(double resolution);

private:
    double ParseValue(const char* text);
    int CheckSizeRange(double value);
    int CheckResolutionRange(double value);

    double m_initialWidth = 0;
    double m_initialHeight = 0;
    int m_initialUnit = 0;
    double m_initialResolution = 0;
    int m_initialResolutionUnit = 0;
    double m_widths[SIZE_UNIT_COUNT] = {};
    double m_heights[SIZE_UNIT_COUNT] = {};
    int m_unit = 0;
    double m_resolution = 0;
    int m_resolutionUnit = 0;
    int m_fixedAspect = 0;
    double m_aspect = 0;
    int m_maintainSize = 0;
    int m_resizeObjects = 1;
    int m_colorMode = 0;
    int m_valid = 1;
    int m_errorKind = SIZE_ERROR_NONE;
    double m_minimum = 0;
    double m_maximum = 0;
};
