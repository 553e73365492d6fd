// T girder 1: flange in two segments (B1 outer from H1 to H2, B2 haunch to H3), web
// TW-2*B1-2*B2, bottom bulb BW wide, H4 high, tapering over H5.
// Defaults: a precast T girder of about 30 m span.
// Defaults in centimetres (the section designer offers them as metres).
name T梁(马蹄)
category 2
number 1

param H   200.0  // 梁高
param H1  16.0   // 翼缘端部厚
param H2  20.0   // 翼缘中部厚
param H3  30.0   // 翼缘根部厚
param H4  25.0   // 马蹄高
param H5  15.0   // 马蹄斜坡高
param TW  180.0  // 翼缘宽
param B1  60.0   // 翼缘外段长
param B2  20.0   // 承托长
param BW  50.0   // 马蹄宽

top #TW#
bottom #BW#
height #H#

polygon 外轮廓
point 0-(#BW#/2) 0-#H#/2
point #BW#/2 0-#H#/2
point #BW#/2 #H4#-#H#/2
point (#TW#/2-#B1#-#B2#) #H4#+#H5#-#H#/2
point (#TW#/2-#B1#-#B2#) #H#-#H3#-#H#/2
point (#TW#/2-#B1#-#B2#)+#B2# #H#-#H2#-#H#/2
point #TW#/2 #H#-#H1#-#H#/2
point #TW#/2 #H#-#H#/2
point 0-(#TW#/2) #H#-#H#/2
point 0-(#TW#/2) #H#-#H1#-#H#/2
point 0-((#TW#/2-#B1#-#B2#)+#B2#) #H#-#H2#-#H#/2
point 0-((#TW#/2-#B1#-#B2#)) #H#-#H3#-#H#/2
point 0-((#TW#/2-#B1#-#B2#)) #H4#+#H5#-#H#/2
point 0-(#BW#/2) #H4#-#H#/2
point 0-(#BW#/2) 0-#H#/2
end

// The picture's dimension lines.
hdim TW 0-(#TW#/2) #TW#/2 #H#/2+15
vdim H 0-#H#/2 #H#/2 0-(#TW#/2)-15 left
vdim H1 #H#/2-#H1# #H#/2 #TW#/2+10
vdim H2 #H#/2-#H2# #H#/2 #TW#/2-#B1# left
vdim H3 #H#/2-#H3# #H#/2 #TW#/2-#B1#-#B2# left
hdim B1 #TW#/2-#B1# #TW#/2 #H#/2-#H3#-15 below
hdim B2 #TW#/2-#B1#-#B2# #TW#/2-#B1# #H#/2-#H3#-15 below
hdim BW 0-(#BW#/2) #BW#/2 0-#H#/2-15 below
vdim H4 0-#H#/2 #H4#-#H#/2 #BW#/2+10
vdim H5 #H4#-#H#/2 #H4#+#H5#-#H#/2 #BW#/2+10
