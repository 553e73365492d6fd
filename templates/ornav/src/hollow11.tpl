// Hollow slab 11: an edge slab, bottom BW from its left face, a cantilever on the right to the top
// width TW (root thickness e, tip d); one rectangular void B wide, C from the left face, bottom
// H2, top H3, chamfers a x c. Defaults: the edge slab of a 13 m span.
// Defaults in centimetres (the section designer offers them as metres).
name 边板(悬臂、矩形孔)
category 3
number 11

param H   70.0   // 板高
param TW  149.0  // 顶宽
param BW  124.0  // 底宽
param C   20.0   // 左侧壁厚
param B   84.0   // 孔宽
param H2  12.0   // 底板厚
param H3  12.0   // 顶板厚
param a   10.0   // 孔倒角宽
param c   10.0   // 孔倒角高
param d   15.0   // 悬臂端部厚
param e   25.0   // 悬臂根部厚

top #TW#
bottom #BW#
height #H#

polygon 外轮廓
point 0-#TW#/2 0-#H#/2
point #BW#-#TW#/2 0-#H#/2
point #BW#-#TW#/2 #H#-#e#-#H#/2
point #TW#-#TW#/2 #H#-#d#-#H#/2
point #TW#-#TW#/2 #H#-#H#/2
point 0-#TW#/2 #H#-#H#/2
point 0-#TW#/2 0-#H#/2
end

polygon 孔
point #C#+#a#-#TW#/2 #H2#-#H#/2
point (#C#+#B#)-#a#-#TW#/2 #H2#-#H#/2
point (#C#+#B#)-#TW#/2 #H2#+#c#-#H#/2
point (#C#+#B#)-#TW#/2 (#H#-#H3#)-#c#-#H#/2
point (#C#+#B#)-#a#-#TW#/2 (#H#-#H3#)-#H#/2
point #C#+#a#-#TW#/2 (#H#-#H3#)-#H#/2
point #C#-#TW#/2 (#H#-#H3#)-#c#-#H#/2
point #C#-#TW#/2 #H2#+#c#-#H#/2
point #C#+#a#-#TW#/2 #H2#-#H#/2
end

// The picture's dimension lines.
hdim TW 0-(#TW#/2) #TW#/2 #H#/2+8
hdim BW 0-(#TW#/2) #BW#-#TW#/2 0-#H#/2-8 below
vdim H 0-#H#/2 #H#/2 0-(#TW#/2)-8 left
hdim C 0-(#TW#/2) #C#-#TW#/2 0
hdim B #C#-#TW#/2 #C#+#B#-#TW#/2 0-#H#/2+#H2#+#c#+2 below
vdim H2 0-#H#/2 0-#H#/2+#H2# #C#+#B#/2-#TW#/2
vdim H3 #H#/2-#H3# #H#/2 #C#+#B#/2-#TW#/2
hdim a (#C#+#B#)-#a#-#TW#/2 (#C#+#B#)-#TW#/2 #H#/2-#H3#-#c#-4 below
vdim c #H#/2-#H3#-#c# #H#/2-#H3# (#C#+#B#)-#a#-#TW#/2-4 left
vdim d #H#/2-#d# #H#/2 #TW#/2+8
vdim e #H#/2-#e# #H#/2 #BW#-#TW#/2 left
