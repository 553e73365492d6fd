// Hollow slab 10: top BW, vertical sides down to d above the bottom, then chamfers c wide to
// a bottom BW-2*c; one octagonal void B wide whose flat top and bottom are TW wide, bottom
// H2, top H3. Defaults: about 13 m span.
// Defaults in centimetres (the section designer offers them as metres).
name 空心板(八角孔)
category 3
number 10

param H   70.0   // 板高
param BW  124.0  // 板宽
param c   5.0    // 底角倒角宽
param d   10.0   // 底角倒角高
param B   84.0   // 孔宽
param TW  64.0   // 孔顶底平段宽
param H2  12.0   // 底板厚
param H3  12.0   // 顶板厚

top #BW#
bottom #BW#-2*#c#
height #H#

polygon 外轮廓
point 0-#BW#/2+#c# 0-#H#/2
point #BW#/2-#c# 0-#H#/2
point #BW#/2 #d#-#H#/2
point #BW#/2 #H#-#H#/2
point 0-#BW#/2 #H#-#H#/2
point 0-#BW#/2 #d#-#H#/2
point 0-#BW#/2+#c# 0-#H#/2
end

polygon 孔
point (0-#B#/2)+(#B#-#TW#)/2 #H2#-#H#/2
point (#B#/2)-(#B#-#TW#)/2 #H2#-#H#/2
point (#B#/2) #H2#+(#B#-#TW#)/2-#H#/2
point (#B#/2) (#H#-#H3#)-(#B#-#TW#)/2-#H#/2
point (#B#/2)-(#B#-#TW#)/2 (#H#-#H3#)-#H#/2
point (0-#B#/2)+(#B#-#TW#)/2 (#H#-#H3#)-#H#/2
point (0-#B#/2) (#H#-#H3#)-(#B#-#TW#)/2-#H#/2
point (0-#B#/2) #H2#+(#B#-#TW#)/2-#H#/2
point (0-#B#/2)+(#B#-#TW#)/2 #H2#-#H#/2
end

// The picture's dimension lines.
hdim BW 0-(#BW#/2) #BW#/2 #H#/2+8
vdim H 0-#H#/2 #H#/2 0-(#BW#/2)-8 left
hdim c #BW#/2-#c# #BW#/2 0-#H#/2-8 below
vdim d 0-#H#/2 #d#-#H#/2 #BW#/2+8
hdim B 0-(#B#/2) #B#/2 0
hdim TW 0-(#TW#/2) #TW#/2 #H#/2-#H3#-4 below
vdim H2 0-#H#/2 0-#H#/2+#H2# #TW#/4
vdim H3 #H#/2-#H3# #H#/2 #TW#/4
