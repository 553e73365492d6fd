// Hollow slab 3: rectangle B x H, one rectangular void; side walls B1, B2, top H1, bottom H2.
// Defaults: about 10 m span.
name 空心板(矩形孔)
category 3
number 3

param H   0.55   // 板高
param B   1.24   // 板宽
param H1  0.1    // 顶板厚
param H2  0.1    // 底板厚
param B1  0.15   // 左侧壁厚
param B2  0.15   // 右侧壁厚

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
point 0-#B#/2+#B1# #H2#-#H#/2
point #B#/2-#B2# #H2#-#H#/2
point #B#/2-#B2# #H#-#H1#-#H#/2
point 0-#B#/2+#B1# #H#-#H1#-#H#/2
point 0-#B#/2+#B1# #H2#-#H#/2
end
