// Hollow slab 1: rectangle B x H, one rectangular void with chamfers a x b at its corners;
// side walls B1 (left) and B2 (right), top H1, bottom H2. Defaults: about 13 m span.
// Defaults in centimetres (the section designer offers them as metres).
name 空心板(倒角矩形孔)
category 3
number 1

param H   65.0   // 板高
param B   124.0  // 板宽
param H1  12.0   // 顶板厚
param H2  12.0   // 底板厚
param B1  12.0   // 左侧壁厚
param B2  12.0   // 右侧壁厚
param a   10.0   // 孔倒角宽
param b   10.0   // 孔倒角高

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

polygon 孔
point (0-#B#/2+#B1#)+#a# #H2#-#H#/2
point (#B#/2-#B2#)-#a# #H2#-#H#/2
point (#B#/2-#B2#) #H2#+#b#-#H#/2
point (#B#/2-#B2#) (#H#-#H1#)-#b#-#H#/2
point (#B#/2-#B2#)-#a# (#H#-#H1#)-#H#/2
point (0-#B#/2+#B1#)+#a# (#H#-#H1#)-#H#/2
point (0-#B#/2+#B1#) (#H#-#H1#)-#b#-#H#/2
point (0-#B#/2+#B1#) #H2#+#b#-#H#/2
point (0-#B#/2+#B1#)+#a# #H2#-#H#/2
end

// The picture's dimension lines.
hdim B 0-(#B#/2) #B#/2 #H#/2+8
vdim H 0-#H#/2 #H#/2 0-(#B#/2)-8 left
vdim H1 #H#/2-#H1# #H#/2 0
vdim H2 0-#H#/2 0-#H#/2+#H2# 0
hdim B1 0-(#B#/2) 0-(#B#/2)+#B1# 0
hdim B2 #B#/2-#B2# #B#/2 0
hdim a (#B#/2-#B2#)-#a# (#B#/2-#B2#) #H#/2-#H1#-#b#-4 below
vdim b #H#/2-#H1#-#b# #H#/2-#H1# (#B#/2-#B2#)-#a#-4 left
