-- Eight reinforced-concrete hollow slabs of 10 m (calculation span 9.6 m), 2004 code,
-- 公路II级. Deck 8.0 m: guard rails 0.5 m, carriageway 7.0 m, no sidewalks; slabs 0.99 m
-- wide and 0.55 m high at 1.0 m, C30 concrete, HRB335 bars. Applied to a copy of the
-- template Girdova.mob.

UPDATE [控制信息] SET [采用规范]='2004桥梁规范', [结构类型]='钢筋混凝土结构',
  [计算信息]='预应力筋设计', [预应力工艺]='后张法', [预应力构件]='A类构件',
  [边中梁截面是否相同]='相同', [边中梁配筋是否相同]='相同', [结构重要性系数]=1.0;

UPDATE [注释信息] SET [桥梁名称]='石桥河小桥', [设计单位]='市政工程设计所',
  [计算者]='陈工', [复核者]='周工';

UPDATE [上构主跨横向信息] SET [车行道宽度]=7.0, [左侧人行道宽度]=0, [右侧人行道宽度]=0,
  [行车道数]=2, [主梁片数]=8, [左栏杆内侧坐标]=0.5, [边梁中轴线至左边缘的距离]=0.5,
  [边中梁中轴线之间的距离]=1.0, [中梁中轴线之间的距离]=1.0, [左边梁至盖梁左端点距离]=0.5,
  [边梁是否对称]='是', [边中梁是否相同]='是', [车行道中央处铺装层厚度]=0.17,
  [路缘石处铺装层厚度]=0.12, [边梁现浇接缝宽]=0.01, [中梁现浇接缝宽]=0.01;

-- Span 9.6 m, supports 0.18 m from the slab ends, no diaphragms.
UPDATE [上构主跨纵向信息] SET [主梁计算跨径]=9.6, [相邻跨支座之间的距离]=0.18,
  [主梁支点与跨中横向分配系数变化点到左支点距离]=2.4, [每片梁的中横隔板数]=0,
  [横隔板的高度]=0, [横隔板的厚度]=0;

INSERT INTO [上构主跨边梁纵向信息] VALUES (1, 0, 1), (2, 4.8, 1);
INSERT INTO [上构主跨中梁纵向信息] VALUES (1, 0, 1), (2, 4.8, 1);

-- One section type: 0.99 m × 0.55 m with a 0.6 m wide void, 0.08 m plates, chamfers 0.05 m.
INSERT INTO [截面信息] VALUES (1, '否', 6, 6, 0.99, 0.99, 0.08);
CREATE TABLE [第1类截面参数] (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 double);
INSERT INTO [第1类截面参数] VALUES
  (1, 0.99, 0, 0), (2, 0.99, 0, 0.08), (3, 0.39, 0, 0.13), (4, 0.39, 0, 0.42), (5, 0.99, 0, 0.47),
  (6, 0.99, 0, 0.55);

-- Torsion dimensions of the hollow slab (m): height, chamfer, top and bottom widths, top
-- plate, side walls above and below, bottom plate.
UPDATE [上构主跨抗扭刚度数组] SET [主梁截面形式]='空心板', [HBT1]=0.55, [HBT2]=0.05, [HBT3]=0.99,
  [HBT4]=0.99, [HBT5]=0.08, [HBT6]=0.195, [HBT7]=0.195, [HBT8]=0.08;

-- Loads: guard rails 10 kN/m each, no crowd, no diaphragms, precast slabs.
UPDATE [荷载信息] SET [汽车荷载等级]='公路II级', [验算荷载等级]='挂车-80', [是否考虑履带车]=0,
  [人行道人群集度]=0, [全桥满布人群集度]=0, [人行道恒载]=0, [栏杆恒载]=10,
  [边主梁一块横隔板重]=0, [中主梁一块横隔板重]=0, [安装方式]=0, [现浇重量]=0, [特载轴位个数]=0;

UPDATE [上构材料信息] SET [预制梁容重]=26, [现浇部分容重]=25, [桥面铺装容重]=24,
  [预制梁弹性模量]=30000, [现浇部分弹性模量]=30000, [抗弯弹性模量折减系数]=1,
  [预制梁混凝土强度等级]='C30';

-- Bottom bars 8φ25 HRB335 (39.27 cm²) with their centroid 45 mm above the soffit,
-- stirrups 2φ8 R235 (1.005 cm²), cracks limited to 0.2 mm.
UPDATE [普通钢筋信息] SET [纵向受拉钢筋等级]='HRB335', [纵向受拉钢筋直径]=25,
  [重心至梁底的距离]=0.045, [箍筋等级]='R235', [箍筋面积]=1.005, [最大裂缝宽度]=0.2,
  [剪力筋重叠宽]=0, [混凝土箍筋承担剪力比]=0.6, [纵向受拉钢筋面积]=39.27;
