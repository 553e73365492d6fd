// Box girder 1: single cell, vertical webs, cantilevers of two segments, top haunches.
// Defaults: a cast-in-place single-cell box of about 40 m span, deck 12 m wide.
// Defaults in centimetres (the section designer offers them as metres).
name 单箱单室直腹板
category 1
number 1

param H   200.0  // 梁高
param TH  25.0   // 顶板厚
param BH  22.0   // 底板厚
param D   30.0   // 顶板承托(高、宽)
param TW  1200.0 // 顶板宽
param BW  600.0  // 底板宽
param W   40.0   // 腹板厚
param H1  20.0   // 悬臂端部厚
param H2  25.0   // 悬臂中部厚(距端部C1)
param H3  35.0   // 悬臂根部厚(距端部C1+C2)
param C1  50.0   // 悬臂外段长
param C2  100.0  // 悬臂内段长

top #TW#
bottom #BW#
height #H#

polygon 外轮廓
point 0-(#BW#/2) 0-#H#/2
point #BW#/2 0-#H#/2
point #BW#/2 #H#-#H3#-#H#/2
point #TW#/2-#C1#-#C2# #H#-#H3#-#H#/2
point #TW#/2-#C1# #H#-#H2#-#H#/2
point #TW#/2 #H#-#H1#-#H#/2
point #TW#/2 #H#-#H#/2
point 0-(#TW#/2) #H#-#H#/2
point 0-(#TW#/2) #H#-#H1#-#H#/2
point 0-(#TW#/2-#C1#) #H#-#H2#-#H#/2
point 0-(#TW#/2-#C1#-#C2#) #H#-#H3#-#H#/2
point 0-(#BW#/2) #H#-#H3#-#H#/2
point 0-(#BW#/2) 0-#H#/2
end

polygon 箱室
point 0-((#BW#/2-#W#)) #BH#-#H#/2
point (#BW#/2-#W#) #BH#-#H#/2
point (#BW#/2-#W#) #H#-#TH#-#D#-#H#/2
point (#BW#/2-#W#)-#D# #H#-#TH#-#H#/2
point 0-((#BW#/2-#W#))+#D# #H#-#TH#-#H#/2
point 0-((#BW#/2-#W#)) #H#-#TH#-#D#-#H#/2
point 0-((#BW#/2-#W#)) #BH#-#H#/2
end

// The picture's dimension lines.
hdim TW 0-(#TW#/2) #TW#/2 #H#/2+20
hdim BW 0-(#BW#/2) #BW#/2 0-#H#/2-20 below
vdim H 0-#H#/2 #H#/2 0-(#TW#/2)-20 left
vdim TH #H#/2-#TH# #H#/2 0
vdim BH 0-#H#/2 0-#H#/2+#BH# 0
hdim D (#BW#/2-#W#)-#D# (#BW#/2-#W#) #H#/2-#TH#-#D#-10 below
hdim W #BW#/2-#W# #BW#/2 0-#H#/4
vdim H1 #H#/2-#H1# #H#/2 #TW#/2+10
vdim H2 #H#/2-#H2# #H#/2 #TW#/2-#C1# left
vdim H3 #H#/2-#H3# #H#/2 #TW#/2-#C1#-#C2# left
hdim C1 #TW#/2-#C1# #TW#/2 #H#/2-#H3#-15 below
hdim C2 #TW#/2-#C1#-#C2# #TW#/2-#C1# #H#/2-#H3#-15 below
