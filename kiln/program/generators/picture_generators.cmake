# The button pictures of the resource folder (bitmaps/), drawn by a generator program.
kiln_resource_generator(button_picture_generator
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/button_picture_generator.cpp
  DEPS kiln_ui kiln_app
  OUTPUTS bitmaps/tlselct.tga bitmaps/tllaso.tga bitmaps/tlemarq.tga bitmaps/tlrmarq.tga bitmaps/tltext.tga bitmaps/tlwand.tga bitmaps/tlhand.tga bitmaps/tlzoom.tga bitmaps/tlrsize.tga bitmaps/tlrot.tga bitmaps/tlskew.tga bitmaps/tlcrop.tga bitmaps/tlpen.tga bitmaps/tlpeni.tga bitmaps/tlpenm.tga bitmaps/tlline.tga bitmaps/tleye.tga bitmaps/tlbucket.tga bitmaps/tlgfill.tga bitmaps/tlstamp.tga bitmaps/tleraser.tga bitmaps/tlbrush.tga bitmaps/colorf.tga bitmaps/colordf.tga bitmaps/normal.tga bitmaps/normald.tga bitmaps/fmask.tga bitmaps/fmaskd.tga bitmaps/ribnew.tga bitmaps/ribopen.tga bitmaps/ribsave.tga bitmaps/ribimprt.tga bitmaps/ribprt.tga bitmaps/ribundo.tga bitmaps/ribredo.tga bitmaps/ribcut.tga bitmaps/ribcopy.tga bitmaps/ribpaste.tga bitmaps/ribfill.tga bitmaps/ribstrok.tga bitmaps/ribsall.tga bitmaps/ribsnone.tga bitmaps/ribsinvs.tga bitmaps/ribslift.tga bitmaps/ribsdrop.tga bitmaps/riblevel.tga bitmaps/ribcurve.tga bitmaps/ribbc.tga bitmaps/ribobj.tga bitmaps/ribchan.tga bitmaps/ribmask.tga bitmaps/ribpath.tga bitmaps/pathcurv.tga bitmaps/pathcorn.tga )
# The front screen's picture (bitmaps/front.tga), drawn with the platform's GDI.
kiln_resource_generator(front_picture_generator
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/front_picture_generator.cpp
  DEPS kiln_ui kiln_app
  OUTPUTS bitmaps/front.tga)
