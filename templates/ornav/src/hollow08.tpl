// Hollow slab 8: slab TW x H with joint grooves and one void 4*R wide with corners rounded
// to R: lower corner centres H2 above the bottom, upper ones H3 below the top.
// Defaults: about 20 m span.
// Defaults in centimetres (the section designer offers them as metres).
name 空心板(圆角矩形孔)
category 3
number 8

param H   95.0   // 板高
param TW  124.0  // 板宽
param H2  35.0   // 下圆角中心高
param H3  35.0   // 上圆角中心至顶距离
param R   20.0   // 圆角半径
param H1  25.0   // 铰缝起点高
param c   8.0    // 铰缝深
param d   12.0   // 铰缝半高

top #TW#
bottom #TW#
height #H#

polygon 外轮廓
point 0-(#TW#/2) 0-#H#/2
point #TW#/2 0-#H#/2
point #TW#/2 #H1#-#H#/2
point #TW#/2-#c# #H1#+#d#-#H#/2
point #TW#/2 #H1#+2*#d#-#H#/2
point #TW#/2 #H#-#H#/2
point 0-(#TW#/2) #H#-#H#/2
point 0-(#TW#/2) #H1#+2*#d#-#H#/2
point 0-(#TW#/2-#c#) #H1#+#d#-#H#/2
point 0-(#TW#/2) #H1#-#H#/2
point 0-(#TW#/2) 0-#H#/2
end

polygon 孔
point #R# #H2#-#R#-#H#/2
point #R#+#R#*0.382683 #H2#-#R#*0.923880-#H#/2
point #R#+#R#*0.707107 #H2#-#R#*0.707107-#H#/2
point #R#+#R#*0.923880 #H2#-#R#*0.382683-#H#/2
point #R#+#R# #H2#-#H#/2
point #R#+#R# #H#-#H3#-#H#/2
point #R#+#R#*0.923880 #H#-#H3#+#R#*0.382683-#H#/2
point #R#+#R#*0.707107 #H#-#H3#+#R#*0.707107-#H#/2
point #R#+#R#*0.382683 #H#-#H3#+#R#*0.923880-#H#/2
point #R# #H#-#H3#+#R#-#H#/2
point 0-#R# #H#-#H3#+#R#-#H#/2
point 0-#R#-#R#*0.382683 #H#-#H3#+#R#*0.923880-#H#/2
point 0-#R#-#R#*0.707107 #H#-#H3#+#R#*0.707107-#H#/2
point 0-#R#-#R#*0.923880 #H#-#H3#+#R#*0.382683-#H#/2
point 0-#R#-#R# #H#-#H3#-#H#/2
point 0-#R#-#R# #H2#-#H#/2
point 0-#R#-#R#*0.923880 #H2#-#R#*0.382683-#H#/2
point 0-#R#-#R#*0.707107 #H2#-#R#*0.707107-#H#/2
point 0-#R#-#R#*0.382683 #H2#-#R#*0.923880-#H#/2
point 0-#R# #H2#-#R#-#H#/2
point #R# #H2#-#R#-#H#/2
end

// The picture's dimension lines.
hdim TW 0-(#TW#/2) #TW#/2 #H#/2+8
vdim H 0-#H#/2 #H#/2 0-(#TW#/2)-8 left
vdim H2 0-#H#/2 #H2#-#H#/2 #R#
vdim H3 #H#/2-#H3# #H#/2 #R#
rdim R 0-#R# #H2#-#H#/2 #R# 225
vdim H1 0-#H#/2 #H1#-#H#/2 #TW#/2+8
hdim c #TW#/2-#c# #TW#/2 #H1#+#d#-#H#/2
vdim d #H1#-#H#/2 #H1#+#d#-#H#/2 #TW#/2+8
