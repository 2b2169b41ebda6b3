#include "kiln/document/image_document.h"

int CImageDocument::Undo() { return 1; }
int CImageDocument::Redo() { return 1; }
int CImageDocument::CanUndo() const { return 0; }
int CImageDocument::CanRedo() const { return 0; }
void CImageDocument::ClearUndo() {}
void CImageDocument::BeginObjectEdit() {}
int CImageDocument::RecordImageModeUndo(int) { return 1; }
int CImageDocument::RecordPathUndo() { return 1; }
int CImageDocument::RecordCropUndo(const CIntRect&) { return 1; }
int CImageDocument::RecordResizeUndo(CIntPoint, CIntPoint, int) { return 1; }
int CImageDocument::RecordDropObjectsUndo() { return 1; }
int CImageDocument::RecordDropSelectionUndo() { return 1; }
int CImageDocument::RecordFloatUndo() { return 1; }
int CImageDocument::RecordDeleteObjectsUndo() { return 1; }
int CImageDocument::RecordCropObjectsUndo() { return 1; }
int CImageDocument::RecordTransformUndo(const CMatrix2x2&, int, CObjectLayer*) { return 1; }
int CImageDocument::RecordTransformBackupUndo(CObjectLayer*, CObjectLayer*) { return 1; }
int CImageDocument::RecordObjectPositionsUndo() { return 1; }
int CImageDocument::RecordStackingUndo() { return 1; }
int CImageDocument::RecordResizeObjectUndo(CIntPoint, CRealPoint, int, CObjectLayer*, int, int)
{
    return 1;
}
int CImageDocument::RecordFlipUndo(int, int) { return 1; }
int CImageDocument::RecordFlipBackupsUndo(CObjectList*) { return 1; }
int CImageDocument::RecordUntransformUndo() { return 1; }
int CImageDocument::RecordRevertUndo() { return 1; }
int CImageDocument::RecordRotateUndo(int) { return 1; }
int CImageDocument::RecordRotateBackupsUndo(CObjectList*) { return 1; }
int CImageDocument::RecordToDirectModeUndo(CObjectList*, int, CIntPoint, CIntPoint, int, int)
{
    return 1;
}
int CImageDocument::RecordToKilnModeUndo(CObjectList*, int, CIntPoint, CIntPoint, int, int)
{
    return 1;
}
int CImageDocument::RecordIndexedModeUndo(int) { return 1; }
int CImageDocument::RecordColorModeUndo(int) { return 1; }
int CImageDocument::RecordColorTableUndo() { return 1; }
int CImageDocument::RecordResizeBackupsUndo(CIntPoint, CIntPoint, int, CObjectList*) { return 1; }
