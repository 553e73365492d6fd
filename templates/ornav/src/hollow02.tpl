// Hollow slab 2: bottom BW, top TW, one rectangular void with walls W at the bottom, top HT,
// bottom HB and chamfers C x d. Defaults: about 16 m span.
// Defaults in centimetres (the section designer offers them as metres).
name 梯形板(倒角矩形孔)
category 3
number 2

param H   80.0   // 板高
param TW  124.0  // 顶宽
param BW  114.0  // 底宽
param W   12.0   // 侧壁厚
param HT  12.0   // 顶板厚
param HB  12.0   // 底板厚
param C   10.0   // 孔倒角宽
param d   10.0   // 孔倒角高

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

polygon 孔
point (0-#BW#/2+#W#)+#C# #HB#-#H#/2
point (#BW#/2-#W#)-#C# #HB#-#H#/2
point (#BW#/2-#W#) #HB#+#d#-#H#/2
point (#BW#/2-#W#) (#H#-#HT#)-#d#-#H#/2
point (#BW#/2-#W#)-#C# (#H#-#HT#)-#H#/2
point (0-#BW#/2+#W#)+#C# (#H#-#HT#)-#H#/2
point (0-#BW#/2+#W#) (#H#-#HT#)-#d#-#H#/2
point (0-#BW#/2+#W#) #HB#+#d#-#H#/2
point (0-#BW#/2+#W#)+#C# #HB#-#H#/2
end

// The picture's dimension lines.
hdim TW 0-(#TW#/2) #TW#/2 #H#/2+8
hdim BW 0-(#BW#/2) #BW#/2 0-#H#/2-8 below
vdim H 0-#H#/2 #H#/2 0-(#TW#/2)-8 left
vdim HT #H#/2-#HT# #H#/2 0
vdim HB 0-#H#/2 0-#H#/2+#HB# 0
hdim W #BW#/2-#W# #BW#/2 0-#H#/2+#HB#+#d#/2
hdim C (#BW#/2-#W#)-#C# (#BW#/2-#W#) #H#/2-#HT#-#d#-4 below
vdim d #H#/2-#HT#-#d# #H#/2-#HT# (#BW#/2-#W#)-#C#-4 left
