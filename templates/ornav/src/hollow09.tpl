// Hollow slab 9: the shape of number 4 (joint grooves, one round void as a 16-gon) with the
// proportions of a longer span. Defaults: about 16 m span.
// Defaults in centimetres (the section designer offers them as metres).
name 空心板(大圆孔铰缝)
category 3
number 9

param H   80.0   // 板高
param TW  124.0  // 板宽
param H2  40.0   // 圆孔中心高
param R   30.0   // 圆孔半径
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

polygon 圆孔
point 0+#R# #H2#-#H#/2
point 0+#R#*0.923880 #H2#+#R#*0.382683-#H#/2
point 0+#R#*0.707107 #H2#+#R#*0.707107-#H#/2
point 0+#R#*0.382683 #H2#+#R#*0.923880-#H#/2
point 0 #H2#+#R#-#H#/2
point 0-#R#*0.382683 #H2#+#R#*0.923880-#H#/2
point 0-#R#*0.707107 #H2#+#R#*0.707107-#H#/2
point 0-#R#*0.923880 #H2#+#R#*0.382683-#H#/2
point 0-#R# #H2#-#H#/2
point 0-#R#*0.923880 #H2#-#R#*0.382683-#H#/2
point 0-#R#*0.707107 #H2#-#R#*0.707107-#H#/2
point 0-#R#*0.382683 #H2#-#R#*0.923880-#H#/2
point 0 #H2#-#R#-#H#/2
point 0+#R#*0.382683 #H2#-#R#*0.923880-#H#/2
point 0+#R#*0.707107 #H2#-#R#*0.707107-#H#/2
point 0+#R#*0.923880 #H2#-#R#*0.382683-#H#/2
point 0+#R# #H2#-#H#/2
end

// The picture's dimension lines.
hdim TW 0-(#TW#/2) #TW#/2 #H#/2+8
vdim H 0-#H#/2 #H#/2 0-(#TW#/2)-8 left
vdim H2 0-#H#/2 #H2#-#H#/2 0
rdim R 0 #H2#-#H#/2 #R# 135
vdim H1 0-#H#/2 #H1#-#H#/2 #TW#/2+8
hdim c #TW#/2-#c# #TW#/2 #H1#+#d#-#H#/2
vdim d #H1#-#H#/2 #H1#+#d#-#H#/2 #TW#/2+8
