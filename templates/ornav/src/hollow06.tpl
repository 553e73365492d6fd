// Hollow slab 6: rectangle B x H, one round void of radius R centred H1 above the bottom
// (a 16-gon). Defaults: about 8 m span.
// Defaults in centimetres (the section designer offers them as metres).
name 空心板(矩形、圆孔)
category 3
number 6

param H   45.0   // 板高
param B   99.0   // 板宽
param H1  22.0   // 圆孔中心高
param R   15.0   // 圆孔半径

top #B#
bottom #B#
height #H#

polygon 外轮廓
point 0-(#B#/2) 0-#H#/2
point #B#/2 0-#H#/2
point #B#/2 #H#-#H#/2
point 0-(#B#/2) #H#-#H#/2
point 0-(#B#/2) 0-#H#/2
end

polygon 圆孔
point 0+#R# #H1#-#H#/2
point 0+#R#*0.923880 #H1#+#R#*0.382683-#H#/2
point 0+#R#*0.707107 #H1#+#R#*0.707107-#H#/2
point 0+#R#*0.382683 #H1#+#R#*0.923880-#H#/2
point 0 #H1#+#R#-#H#/2
point 0-#R#*0.382683 #H1#+#R#*0.923880-#H#/2
point 0-#R#*0.707107 #H1#+#R#*0.707107-#H#/2
point 0-#R#*0.923880 #H1#+#R#*0.382683-#H#/2
point 0-#R# #H1#-#H#/2
point 0-#R#*0.923880 #H1#-#R#*0.382683-#H#/2
point 0-#R#*0.707107 #H1#-#R#*0.707107-#H#/2
point 0-#R#*0.382683 #H1#-#R#*0.923880-#H#/2
point 0 #H1#-#R#-#H#/2
point 0+#R#*0.382683 #H1#-#R#*0.923880-#H#/2
point 0+#R#*0.707107 #H1#-#R#*0.707107-#H#/2
point 0+#R#*0.923880 #H1#-#R#*0.382683-#H#/2
point 0+#R# #H1#-#H#/2
end

// The picture's dimension lines.
hdim B 0-(#B#/2) #B#/2 #H#/2+8
vdim H 0-#H#/2 #H#/2 0-(#B#/2)-8 left
vdim H1 0-#H#/2 #H1#-#H#/2 0
rdim R 0 #H1#-#H#/2 #R# 135
