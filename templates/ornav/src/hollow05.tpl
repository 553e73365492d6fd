// Hollow slab 5: bottom BW, top TW, one round void of radius R centred H2 above the bottom
// (a 16-gon). Defaults: about 10 m span.
// Defaults in centimetres (the section designer offers them as metres).
name 空心板(梯形、圆孔)
category 3
number 5

param H   55.0   // 板高
param TW  124.0  // 顶宽
param BW  114.0  // 底宽
param H2  27.0   // 圆孔中心高
param R   19.0   // 圆孔半径

top #TW#
bottom #BW#
height #H#

polygon 外轮廓
point 0-(#BW#/2) 0-#H#/2
point #BW#/2 0-#H#/2
point #TW#/2 #H#-#H#/2
point 0-(#TW#/2) #H#-#H#/2
point 0-(#BW#/2) 0-#H#/2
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
hdim BW 0-(#BW#/2) #BW#/2 0-#H#/2-8 below
vdim H 0-#H#/2 #H#/2 0-(#TW#/2)-8 left
vdim H2 0-#H#/2 #H2#-#H#/2 0
rdim R 0 #H2#-#H#/2 #R# 135
