// Box girder 3: two cells, vertical webs; the bottom is 2*BW+CW wide (BW from an outer face
// to the middle web). Defaults: about 40 m span, deck 16 m wide.
// Defaults in centimetres (the section designer offers them as metres).
name 单箱双室直腹板
category 1
number 3

param H   220.0  // 梁高
param TH  25.0   // 顶板厚
param BH  22.0   // 底板厚
param D   30.0   // 顶板承托(高、宽)
param TW  1600.0 // 顶板宽
param BW  500.0  // 外腹板外缘至中腹板边的底宽
param W   45.0   // 腹板厚
param H1  20.0   // 悬臂端部厚
param H2  30.0   // 悬臂中部厚(距端部C1)
param H3  50.0   // 悬臂根部厚(距端部C1+C2)
param C1  50.0   // 悬臂外段长
param C2  150.0  // 悬臂内段长
param CW  40.0   // 中腹板厚

top #TW#
bottom 2*#BW#+#CW#
height #H#

polygon 外轮廓
point 0-((#BW#+#CW#/2)) 0-#H#/2
point (#BW#+#CW#/2) 0-#H#/2
point (#BW#+#CW#/2) #H#-#H3#-#H#/2
point #TW#/2-#C1#-#C2# #H#-#H3#-#H#/2
point #TW#/2-#C1# #H#-#H2#-#H#/2
point #TW#/2 #H#-#H1#-#H#/2
point #TW#/2 #H#-#H#/2
point 0-(#TW#/2) #H#-#H#/2
point 0-(#TW#/2) #H#-#H1#-#H#/2
point 0-(#TW#/2-#C1#) #H#-#H2#-#H#/2
point 0-(#TW#/2-#C1#-#C2#) #H#-#H3#-#H#/2
point 0-((#BW#+#CW#/2)) #H#-#H3#-#H#/2
point 0-((#BW#+#CW#/2)) 0-#H#/2
end

polygon 左箱室
point 0-((#BW#+#CW#/2-#W#)) #BH#-#H#/2
point 0-#CW#/2 #BH#-#H#/2
point 0-#CW#/2 #H#-#TH#-#D#-#H#/2
point 0-#CW#/2-#D# #H#-#TH#-#H#/2
point 0-((#BW#+#CW#/2-#W#))+#D# #H#-#TH#-#H#/2
point 0-((#BW#+#CW#/2-#W#)) #H#-#TH#-#D#-#H#/2
point 0-((#BW#+#CW#/2-#W#)) #BH#-#H#/2
end

polygon 右箱室
point #CW#/2 #BH#-#H#/2
point (#BW#+#CW#/2-#W#) #BH#-#H#/2
point (#BW#+#CW#/2-#W#) #H#-#TH#-#D#-#H#/2
point (#BW#+#CW#/2-#W#)-#D# #H#-#TH#-#H#/2
point #CW#/2+#D# #H#-#TH#-#H#/2
point #CW#/2 #H#-#TH#-#D#-#H#/2
point #CW#/2 #BH#-#H#/2
end

// The picture's dimension lines.
hdim TW 0-(#TW#/2) #TW#/2 #H#/2+20
hdim BW 0-(#BW#+#CW#/2) 0-#CW#/2 0-#H#/2-20 below
hdim CW 0-#CW#/2 #CW#/2 0-#H#/4
vdim H 0-#H#/2 #H#/2 0-(#TW#/2)-20 left
vdim TH #H#/2-#TH# #H#/2 0-#BW#/2
vdim BH 0-#H#/2 0-#H#/2+#BH# 0-#BW#/2
hdim D (#BW#+#CW#/2-#W#)-#D# (#BW#+#CW#/2-#W#) #H#/2-#TH#-#D#-10 below
hdim W #BW#+#CW#/2-#W# #BW#+#CW#/2 0-#H#/4
vdim H1 #H#/2-#H1# #H#/2 #TW#/2+10
vdim H2 #H#/2-#H2# #H#/2 #TW#/2-#C1# left
vdim H3 #H#/2-#H3# #H#/2 #TW#/2-#C1#-#C2# left
hdim C1 #TW#/2-#C1# #TW#/2 #H#/2-#H3#-15 below
hdim C2 #TW#/2-#C1#-#C2# #TW#/2-#C1# #H#/2-#H3#-15 below
